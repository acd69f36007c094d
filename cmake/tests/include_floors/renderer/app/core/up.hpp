#pragma once

#include "app/core/ok.hpp"
#include "app/io/x.hpp"
#include "display/x.hpp"
#include "protocol/x.hpp"
