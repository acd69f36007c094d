#include "main/main_startup.h"
#include "scheduler/scheduler_core.h"

int main(void) {
  Main_vStartUp();
  Sch_vRun();
}
