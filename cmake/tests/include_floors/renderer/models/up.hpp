#pragma once

#include "board/ok.hpp"
#include "protocol/host/x.hpp"
