#pragma once

#include "app/core/ok.hpp"
#include "display/x.hpp"
