#pragma once

#include "app/ExternalEditor.h"

namespace marlinde {

// Starts a program detached from Marlinde, directly (never through a shell),
// each argument passed as it is.
class QtProgramStarter final : public ProgramStarter {
public:
    bool Start(const std::vector<std::string>& arguments) override;
};

} // namespace marlinde
