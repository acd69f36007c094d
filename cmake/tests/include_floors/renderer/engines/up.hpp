#pragma once

#include "app/core/ok.hpp"
#include "device/x.hpp"
#include "settings/x.hpp"
