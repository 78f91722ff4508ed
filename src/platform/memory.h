#pragma once

namespace kelvane {

// Hands the pages of freed heap memory back to the system. A large
// temporary freed in the middle of the heap (the window icon's decoded
// sizes, a megabyte) otherwise stays resident for the life of the process.
void returnFreedMemory();

} // namespace kelvane
