#pragma once
// How the program brings its main window up: the window is shown first, its
// fonts load and its controls are built while the window system maps it, and
// what the first frame does not need (the icon, the sound module) comes after.

#include <functional>
#include <memory>

class QWidget;

namespace kelvane {

class Form1;
struct Services;

// The whole program: the application, the services, the main window, the
// event loop; returns the exit code.
int runProgram(int argc, char* argv[]);

// The window as the program starts it: shown centred on the screen, in the
// state chosen at load, and built once shown; `beforeBuilding` runs in
// between.
std::unique_ptr<Form1> showAtStart(Services services,
                                   const std::function<void()>& beforeBuilding = {});

} // namespace kelvane
