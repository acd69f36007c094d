// Reports what the library's load-time locale check left for main:
// "main" on standard error first, then LANG on standard output. With "init"
// it starts the library; with "init-debug" it shows the debug notes first.
#include "gp/diagnostics/debug_notes.hpp"
#include "gp/init.hpp"

#include <cstdio>
#include <cstdlib>
#include <cstring>

int main(int argc, char** argv)
{
    std::fputs("main\n", stderr);
    const char* lang = std::getenv("LANG");
    std::printf("LANG=%s\n", lang ? lang : "(unset)");
    if (argc > 1 && std::strcmp(argv[1], "init-debug") == 0)
        VQ::GP::setDebugNotesShown(true);
    if (argc > 1 && std::strncmp(argv[1], "init", 4) == 0) {
        const bool ready = VQ::GP::init("vqdisplaytool");
        VQ::GP::deInit();
        return ready ? 0 : 1;
    }
    return 0;
}
