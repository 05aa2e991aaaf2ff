#pragma once

#include <cstdlib>
#include <filesystem>
#include <string>
#include <system_error>

// A scratch directory for a benchmark: a source folder and a profile path
// beside it, all removed when it goes.
class BenchDirectory {
public:
    BenchDirectory() {
        std::string pattern =
            (std::filesystem::temp_directory_path() / "marlinde-bench-XXXXXX").string();
        root_ = ::mkdtemp(pattern.data());
        std::filesystem::create_directory(Source());
    }
    ~BenchDirectory() {
        std::error_code ec;
        std::filesystem::remove_all(root_, ec);
    }
    BenchDirectory(const BenchDirectory&) = delete;
    BenchDirectory& operator=(const BenchDirectory&) = delete;

    std::string Source() const { return root_ + "/src"; }
    std::string Profile() const { return root_ + "/MARLINDE.INI"; }

private:
    std::string root_;
};
