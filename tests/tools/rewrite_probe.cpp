// Rewrites one file as a save of page-break edits does, inserting a text at a
// byte offset: the script tests run it on a full disk and kill it at each
// system call.
//   marlinde_rewrite_probe FILE OFFSET TEXT
// Prints the message id (0 on success) and exits 0 on success, 1 otherwise.
#include "engine/FileLayer.h"
#include "engine/SourceRewrite.h"

#include <sys/stat.h>

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>

int main(int argc, char** argv) {
    if (argc != 4) {
        std::fprintf(stderr, "usage: %s FILE OFFSET TEXT\n", argv[0]);
        return 2;
    }
    std::string path = argv[1];
    long long offset = std::atoll(argv[2]);
    std::string text = argv[3];
    struct stat st {};
    if (::stat(path.c_str(), &st) != 0) {
        std::printf("1029\n");
        return 1;
    }
    constexpr std::size_t kBufferSize = 32800;
    auto buffer = std::make_unique<char[]>(kBufferSize);
    marlinde::SourceRewrite rewrite(marlinde::FileLayer::System());
    int result = rewrite.Begin(path, marlinde::FileIdentity::Of(st), buffer.get(), kBufferSize);
    if (result == 0) {
        rewrite.CopyThrough(offset);
        rewrite.WriteOutput(text.data(), text.size());
        rewrite.CopyThrough(rewrite.InputSize() - offset);
        result = rewrite.Finish();
    }
    std::printf("%d\n", result);
    return result == 0 ? 0 : 1;
}
