#pragma once

#include "base/util/y.hpp"
#include "models/midi_mappings/z.hpp"
