/*
 * Sets everything up once, then runs loop cycles without end.
 */
#include "keybed_main.h"

int main(void)
{
    Main_vInit();
    for (;;) {
        Main_vCycle();
    }
}
