#pragma once

#include "engine/FileLayer.h"

#include <cerrno>
#include <string>
#include <vector>

namespace marlinde::test {

// The real system calls, with the n-th call (counted from 0 over all calls)
// failing with a chosen errno. Every call is logged by name, so that a test
// can first learn the sequence and then fail each step of it in turn.
class FaultyFileLayer : public FileLayer {
public:
    int failAt = -1;
    int failErrno = EIO;
    std::vector<std::string> calls;
    // Set when a call that may not fail was failed.
    bool failedOne = false;

    int Open(const char* path, int flags, mode_t mode) override {
        return Step("open") ? FileLayer::Open(path, flags, mode) : -1;
    }
    int Close(int fd) override {
        int r = FileLayer::Close(fd); // the descriptor goes even when close reports a failure
        return Step("close") ? r : -1;
    }
    ssize_t PRead(int fd, void* b, std::size_t n, off_t o) override {
        return Step("pread") ? FileLayer::PRead(fd, b, n, o) : -1;
    }
    ssize_t Write(int fd, const void* b, std::size_t n) override {
        return Step("write") ? FileLayer::Write(fd, b, n) : -1;
    }
    ssize_t PWrite(int fd, const void* b, std::size_t n, off_t o) override {
        return Step("pwrite") ? FileLayer::PWrite(fd, b, n, o) : -1;
    }
    int Fsync(int fd) override { return Step("fsync") ? FileLayer::Fsync(fd) : -1; }
    int Fstat(int fd, struct stat* st) override {
        return Step("fstat") ? FileLayer::Fstat(fd, st) : -1;
    }
    int Stat(const char* path, struct stat* st) override {
        return Step("stat") ? FileLayer::Stat(path, st) : -1;
    }
    int Fchmod(int fd, mode_t mode) override {
        return Step("fchmod") ? FileLayer::Fchmod(fd, mode) : -1;
    }
    int Fchown(int fd, uid_t u, gid_t g) override {
        return Step("fchown") ? FileLayer::Fchown(fd, u, g) : -1;
    }
    int Ftruncate(int fd, off_t n) override {
        return Step("ftruncate") ? FileLayer::Ftruncate(fd, n) : -1;
    }
    int Fallocate(int fd, off_t n) override {
        return Step("fallocate") ? FileLayer::Fallocate(fd, n) : -1;
    }
    int Flock(int fd, int op) override { return Step("flock") ? FileLayer::Flock(fd, op) : -1; }
    int Rename(const char* a, const char* b) override {
        return Step("rename") ? FileLayer::Rename(a, b) : -1;
    }
    int Unlink(const char* path) override { return Step("unlink") ? FileLayer::Unlink(path) : -1; }
    std::string RealPath(const char* path) override {
        return Step("realpath") ? FileLayer::RealPath(path) : std::string();
    }

    // The index of the first logged call named `name`, -1 if none.
    int IndexOf(const std::string& name) const {
        for (std::size_t i = 0; i < calls.size(); ++i) {
            if (calls[i] == name) {
                return static_cast<int>(i);
            }
        }
        return -1;
    }

private:
    bool Step(const char* name) {
        int index = static_cast<int>(calls.size());
        calls.emplace_back(name);
        if (index == failAt) {
            errno = failErrno;
            return false;
        }
        return true;
    }
};

} // namespace marlinde::test
