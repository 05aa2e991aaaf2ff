/*
 * Reads a directory's telltale, lists its files and paginates them on worker threads, all within
 * the constructor, which returns while the batch may still run. Each worker job writes only its
 * own slot. TakeTelltale waits for the batch, after which TakeFile hands out slots that still
 * match. Any question asked before the listing is done leaves the preview unusable.
 */
#include "overview/DirectoryPreview.h"

#include "app/UserPrompts.h"
#include "engine/ZSourceFile.h"
#include "overview/SourceFileFacts.h"
#include "overview/ZOverview.h"
#include "overview/ZSchedule.h"
#include "session/ZApp.h"

namespace marlinde {

// Answers every question with Cancel and remembers that one was asked.
class DirectoryPreview::QuietPrompts final : public UserPrompts {
public:
    PromptAnswer Ask(MessageId, PromptButtons, PromptIcon, std::string_view,
                     std::string_view) override {
        // Never reset, so one check after several calls still notices a question asked in any of
        // them.
        asked = true;
        return PromptAnswer::Cancel;
    }
    bool AskCategory(CategoryRequest&) override {
        asked = true;
        return false;
    }
    bool asked = false;
};

// The entry and attributes stay after the file is moved out; a null file marks a slot already
// taken.
struct DirectoryPreview::Slot {
    ZFileEntry entry;
    ExtensionAttributes attributes;
    std::unique_ptr<ZScheduledFile> file;
    PaginationOutcome status;
};

// Cancel calls the telltale's terminate action, so an empty one lets the read be given up while
// the program runs on.
DirectoryPreview::DirectoryPreview(ZApp& app, const std::string& path, PaginationWorkers& workers,
                                   const Lister& list)
    : app_(app), prompts_(std::make_unique<QuietPrompts>()),
      directory_(app, app.currentDirectory().files()),
      telltale_(directory_, *prompts_, [](int) {}) {
    directory_.RememberInProfile(false);
    directory_.AttachTelltale(&telltale_);
    telltale_.SetLockPatience(0); // another program's lock: the turn waits for it, and asks
    if (directory_.Set(path) != 0 || prompts_->asked)
        return;
    overview_ = std::make_unique<ZOverview>(app, directory_, telltale_, app.pagination());
    listedWith_ = ListingSettings(app);
    if (list(*overview_, entries_) != 0 || prompts_->asked)
        return;
    usable_ = true;
    for (const ZFileEntry& entry : entries_) {
        // If the third of five entries would ask, two slots are made, while entries_ keeps all
        // five.
        if (ScheduledAttributesAsk(app, telltale_, entry))
            break; // asked at the turn, in order; so is what follows
        Slot slot;
        slot.entry = entry;
        slot.attributes = ScheduledAttributes(app, telltale_, entry);
        slot.file = std::make_unique<ZScheduledFile>();
        slot.file->entry = entry;
        slots_.push_back(std::move(slot));
    }
    const bool writable = directory_.IsWritable();
    // The jobs hold references into slots_, so it must not grow or shrink from here on.
    batch_ = workers.Submit(slots_.size(), [this, &workers, writable](int worker, std::size_t i) {
        Slot& slot = slots_[i];
        PaginationContext& context = workers.Context(worker);
        slot.file->source = std::make_unique<ZSourceFile>(context, directory_.Path(),
                                                          slot.entry.Text(), slot.attributes);
        slot.file->source->SetDirectoryWritable(writable);
        slot.status = PaginateScheduled(*slot.file, telltale_);
        CloseScheduledSourceKeepingDirectory(context);
    });
}

// The jobs use slots_, directory_ and telltale_, so the batch must end before the members are
// destroyed.
DirectoryPreview::~DirectoryPreview() {
    if (batch_)
        batch_->Finish();
}

// The line breaks keep neighbouring values apart: lists "a" and "bc" would otherwise read the same
// as "ab" and "c".
std::string DirectoryPreview::ListingSettings(const ZApp& app) {
    return std::to_string(app.fileDisplay()) + '\n' + std::to_string(app.groupByExtension()) +
           '\n' + app.standardList() + '\n' + app.specialList();
}

std::size_t DirectoryPreview::Files() const {
    return slots_.size();
}

std::size_t DirectoryPreview::FilesPending() const {
    return batch_ ? batch_->Pending() : 0;
}

// The jobs read telltale_ and fill the slots, and TakeFile itself does not wait.
ZTelltale& DirectoryPreview::TakeTelltale() {
    if (batch_)
        batch_->WaitAll();
    return telltale_;
}

std::unique_ptr<ZScheduledFile> DirectoryPreview::TakeFile(const ZFileEntry& entry,
                                                           const ExtensionAttributes& attributes,
                                                           bool writable,
                                                           PaginationOutcome& status) {
    if (!usable_ || writable != directory_.IsWritable())
        return nullptr;
    // The turn lists the files in the same order: the next one is nearly
    // always where the last one was found.
    for (std::size_t n = 0; n < slots_.size(); ++n) {
        // The cursor may equal the slot count: with three slots and cursor 3, the search starts
        // again at slot 0.
        const std::size_t i = (cursor_ + n) % slots_.size();
        Slot& slot = slots_[i];
        if (slot.entry.realName != entry.realName)
            continue;
        cursor_ = i + 1;
        // A name found with anything else changed ends the search, and status is left untouched.
        if (!slot.file || slot.entry.Key() != entry.Key() || slot.entry.time != entry.time ||
            slot.entry.nameLength != entry.nameLength || !(slot.attributes == attributes))
            return nullptr;
        status = slot.status;
        ++taken_;
        return std::move(slot.file);
    }
    return nullptr;
}

} // namespace marlinde
