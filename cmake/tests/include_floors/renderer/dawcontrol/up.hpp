#pragma once

#include "settings/x.hpp"
#include "display/x.hpp"
