#pragma once

#include <QCoreApplication>

// The one Qt application of a benchmark run, made at its first use.
namespace vq::bench {

inline QCoreApplication& qt_application()
{
    static int argc = 1;
    static char name[6] = "bench";
    static char* argv[2] = {name, nullptr};
    static QCoreApplication app(argc, argv);
    return app;
}

}  // namespace vq::bench
