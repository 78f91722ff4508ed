#pragma once
// The main of a Google Benchmark program that runs under a Qt application:
// QCoreApplication, or QApplication for one that makes widgets (offscreen
// unless a platform is set).

#include "quietservices.h"

#include <QCoreApplication>
#include <type_traits>

#include <benchmark/benchmark.h>

namespace kelvane::bench {

template <class App = QCoreApplication> int runBenchmarks(int argc, char** argv)
{
    if constexpr (!std::is_same_v<App, QCoreApplication>) {
        offscreenUnlessSet();
    }
    App app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}

} // namespace kelvane::bench
