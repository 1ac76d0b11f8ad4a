#pragma once

namespace lumeno::simulator {

// What standard input is connected to, which decides between the script
// and the interactive mode.
enum class StandardInput { file, terminal, pipe };

// Asked of the file system through /dev/stdin, so that lumeno-sim needs
// nothing beyond the standard library; where that path does not resolve
// (a pipe, or no /dev/stdin at all) the input counts as a pipe.
StandardInput standardInputKind();

} // namespace lumeno::simulator
