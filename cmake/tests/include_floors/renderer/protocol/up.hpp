#pragma once

#include "models/up.hpp"
#include "device/x.hpp"
