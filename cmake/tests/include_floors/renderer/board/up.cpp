#include "board/ok.hpp"

#include "app/io/x.hpp"
