#pragma once

#include "app/core/ok.hpp"
#include "app/application/x.hpp"
