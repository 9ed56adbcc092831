#pragma once
// Makes this thread obey file permissions while it lives, even when the
// tests run as root: root normally writes into any folder, so a read-only
// folder would test nothing. It lowers the capability that overrides
// permissions (CAP_DAC_OVERRIDE) in the effective set only and raises it
// again at the end. For other users it changes nothing. Callers still check
// that a read-only folder really refuses a new file and skip otherwise.
#include <linux/capability.h>
#include <sys/syscall.h>
#include <unistd.h>

class FilePermissionsEnforced
{
public:
    FilePermissionsEnforced()
    {
        header_.version = _LINUX_CAPABILITY_VERSION_3;
        header_.pid = 0;
        if (syscall(SYS_capget, &header_, saved_) != 0)
            return;
        __user_cap_data_struct lowered[2] = {saved_[0], saved_[1]};
        lowered[CAP_TO_INDEX(CAP_DAC_OVERRIDE)].effective &= ~CAP_TO_MASK(CAP_DAC_OVERRIDE);
        lowered_ = syscall(SYS_capset, &header_, lowered) == 0;
    }
    ~FilePermissionsEnforced()
    {
        if (lowered_)
            syscall(SYS_capset, &header_, saved_);
    }
    FilePermissionsEnforced(const FilePermissionsEnforced&) = delete;
    FilePermissionsEnforced& operator=(const FilePermissionsEnforced&) = delete;

private:
    __user_cap_header_struct header_{};
    __user_cap_data_struct saved_[2]{};
    bool lowered_ = false;
};
