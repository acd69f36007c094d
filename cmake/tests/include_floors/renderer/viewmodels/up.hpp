#pragma once

#include "engines/up.hpp"
#include "display/x.hpp"
