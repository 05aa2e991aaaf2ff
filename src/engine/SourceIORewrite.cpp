/*
 * Carries one source rewrite from BeginRewrite to FinishRewrite by handing each step to a
 * SourceRewrite object that lives only in between. The copy, skip and write steps return nothing:
 * the first failure is remembered there and comes back from FinishRewrite. Outside that span they
 * do nothing.
 */
#include "engine/FileLayer.h"
#include "engine/SourceIO.h"
#include "engine/SourceRewrite.h"

namespace marlinde {

namespace {
std::string Joined(const std::vector<std::string>& names) {
    std::string all;
    for (const std::string& n : names)
        all += (all.empty() ? "" : ", ") + n;
    return all;
}
} // namespace

int SourceIO::BeginRewrite(const std::string& path, const FileIdentity& expected) {
    // Our own shared lock on the directory would refuse the rewrite's
    // exclusive one, and the display's descriptor must not see the old file.
    CloseInput();
    removedSpares_.clear();
    heldSpares_.clear();
    rewrite_ = std::make_unique<SourceRewrite>(files_ != nullptr ? *files_ : FileLayer::System());
    // Buffer() rather than ReadBuffer(): the rewrite fills it without going through Read, so the
    // release must clear all of it.
    int result = rewrite_->Begin(path, expected, Buffer(), kBufferSize);
    if (result != 0) {
        // FinishRewrite would now return 0, so this failure is reported only here.
        rewrite_.reset();
        ReleaseBuffer();
    }
    return result;
}

void SourceIO::CopyThrough(std::int64_t count) {
    if (rewrite_) {
        rewrite_->CopyThrough(count);
    }
}

void SourceIO::SkipInput(std::int64_t count) {
    if (rewrite_) {
        rewrite_->SkipInput(count);
    }
}

void SourceIO::WriteOutput(const char* bytes, std::size_t count) {
    if (rewrite_) {
        rewrite_->WriteOutput(bytes, count);
    }
}

std::int64_t SourceIO::RewriteInputSize() const {
    return rewrite_ ? rewrite_->InputSize() : 0;
}

std::string SourceIO::RewriteKeptCopy() const {
    return keptCopy_;
}

int SourceIO::FinishRewrite() {
    if (!rewrite_) {
        return 0;
    }
    int result = rewrite_->Finish();
    // The results are copied out before the reset destroys their holder.
    keptCopy_ = rewrite_->KeptCopy();
    removedSpares_ = Joined(rewrite_->RemovedSpares());
    heldSpares_ = Joined(rewrite_->HeldSpares());
    rewrite_.reset();
    ReleaseBuffer();
    return result;
}

} // namespace marlinde
