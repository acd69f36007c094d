#pragma once

#include "base/util/y.hpp"
#include "board/rpmsg/x.hpp"
#include "vqcore/symbol.hpp"
#include <boost/asio.hpp>
