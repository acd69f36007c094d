#pragma once

#include "app/application/x.hpp"
#include "display/x.hpp"
