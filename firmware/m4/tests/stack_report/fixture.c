/* A program for the stack report's test: two tasks that a dispatch runs
 * through a table, the lower one posting, and an interrupt handler calling
 * a callback through another table; with WITH_LOG the higher task and the
 * callback call a logger with a large frame; with WITH_HIGHER_LEVEL a second
 * handler, and with WITH_FLOAT the first one's callback uses the FPU. */
typedef void (*Task)(int);
typedef void (*Callback)(void);

volatile int iPending;

__attribute__((noinline)) static void vDispatch(void);

__attribute__((noinline)) void Post(void) {
  if (iPending != 0) {
    vDispatch();
  }
}

#if defined(WITH_LOG)
__attribute__((noinline)) static void vLog(int iValue) {
  volatile char acLine[300];
  acLine[0] = (char)iValue;
#if defined(WITH_POST_IN_LOG)
  Post();
#endif
}
#endif

/* With WITH_CEILING the low task posts from here, which the table may name
 * as running under a mutex above every task. */
__attribute__((noinline)) static void vLocked(void) { Post(); }

__attribute__((noinline)) static void vLowTask(int iValue) {
  volatile char acFrame[64];
  acFrame[0] = (char)iValue;
#if defined(WITH_CEILING)
  vLocked();
#else
  Post();
#endif
}

__attribute__((noinline)) static void vHighTask(int iValue) {
  volatile char acFrame[128];
  acFrame[0] = (char)iValue;
#if defined(WITH_LOG)
  vLog(acFrame[1]);
#endif
}

static Task const capfTasks[] = {vLowTask, vHighTask};

__attribute__((noinline)) static void vDispatch(void) {
  volatile char acFrame[16];
  capfTasks[iPending](acFrame[0]);
}

void Handler(void);

volatile float fScale;

__attribute__((noinline)) static void vOnEvent(void) {
  volatile char acFrame[200];
  acFrame[0] = 1;
#if defined(WITH_FLOAT)
  fScale = fScale * 1.5f;
#endif
#if defined(WITH_LOG)
  vLog(acFrame[1]);
#endif
}

__attribute__((noinline)) static void vOnTick(void) {
#if defined(WITH_RECURSION)
  Handler();
#endif
}

static Callback const capfCallbacks[] = {vOnEvent, vOnTick};

void Handler(void) { capfCallbacks[iPending](); }

#if defined(WITH_HIGHER_LEVEL)
void HigherHandler(void) {
  volatile char acFrame[40];
  acFrame[0] = 1;
}
#endif

void Reset_Handler(void) {
  for (;;) {
    Post();
  }
}

#if defined(WITH_UNNAMED_CALLBACK)
__attribute__((noinline)) static void vOther(void) {}
__attribute__((noinline)) static void vAnother(void) { iPending = 0; }
static Callback const capfOthers[] = {vOther, vAnother};
void OtherCall(void) { capfOthers[iPending](); }
#endif
