#pragma once

#include "engines/up.hpp"
#include "dawcontrol/x.hpp"
#include "viewmodels/up.hpp"
