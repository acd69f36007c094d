// Reports what the library's load-time locale check left for main:
// "main" on standard error first, then LANG on standard output.
// `locale_probe init <board root>` also starts the library as a tool does,
// below that board root; `init-debug <board root>` shows the debug notes first.
#include "gp/diagnostics/debug_notes.hpp"
#include "gp/init.hpp"
#include "vqcore/board_root.hpp"

#include <cstdio>
#include <cstdlib>
#include <cstring>

int main(int argc, char** argv)
{
    std::fputs("main\n", stderr);
    const char* lang = std::getenv("LANG");
    std::printf("LANG=%s\n", lang ? lang : "(unset)");
    if (argc > 2 && std::strcmp(argv[1], "init-debug") == 0)
        VQ::GP::setDebugNotesShown(true);
    if (argc > 2 && std::strncmp(argv[1], "init", 4) == 0) {
        vq::os::detail::set_board_root(argv[2]);
        const bool ready = VQ::GP::init("vqdisplaytool");
        VQ::GP::deInit();
        return ready ? 0 : 1;
    }
    return 0;
}
