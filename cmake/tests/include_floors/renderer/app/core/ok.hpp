#pragma once

#include "base/util/y.hpp"
#include "protocol/x.hpp"
