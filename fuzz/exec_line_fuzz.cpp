// An editor's command comes from a desktop entry's Exec line, which any
// installed package (or the user) writes: any bytes must split into a
// program and its arguments with one place for the file, or be refused.
#include "FuzzSupport.h"

#include "app/ExternalEditor.h"

#include <cstdint>
#include <cstdlib>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace {

using marlinde::fuzz::Check;

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view exec(reinterpret_cast<const char*>(data), size);
    const std::optional<marlinde::EditorCommand> command = marlinde::ParseExecLine(exec);
    if (!command)
        return 0;
    // A program (perhaps an empty quoted word, which no search finds), and
    // the file in an argument after it.
    Check(command->arguments.size() >= 2);
    Check(command->fileArgument >= 1 && command->fileArgument < command->arguments.size());
    Check(command->fileOffset <= command->arguments[command->fileArgument].size());
    std::size_t bytes = 0;
    for (const std::string& argument : command->arguments)
        bytes += argument.size();
    Check(bytes <= exec.size());

    const std::string path = "/tmp/a \"b\" $c";
    const std::vector<std::string> made = command->For(path);
    Check(made.size() == command->arguments.size());
    for (std::size_t i = 0; i < made.size(); ++i)
        Check(i == command->fileArgument
                  ? made[i].size() == command->arguments[i].size() + path.size() &&
                        made[i].compare(command->fileOffset, path.size(), path) == 0
                  : made[i] == command->arguments[i]);
    return 0;
}
