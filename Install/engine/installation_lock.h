#pragma once

#include <chrono>
#include <string>

namespace ostrel {

// The one lock that keeps Install and Uninstall of an installation folder from changing it at the
// same time: an exclusive lock on "." + folder name + ".lock" in the folder's parent (which must
// be the user's own, as CheckFolderTrust tells), held from before the first change to the end of
// the run, questions included. The lock file names the run that holds it and goes with it.
class InstallationLock {
  public:
    InstallationLock() = default;
    ~InstallationLock();
    InstallationLock(InstallationLock&& other) noexcept;
    InstallationLock& operator=(InstallationLock&& other) noexcept;
    InstallationLock(const InstallationLock&) = delete;
    InstallationLock& operator=(const InstallationLock&) = delete;

    // Takes the lock for the installation folder as program (Install, Uninstall), waiting up to
    // wait for another run to end. When it cannot be taken, the lock is not held and refusal says
    // why, naming the other run.
    static InstallationLock Take(const std::string& installFolder, const std::string& program,
                                 std::chrono::milliseconds wait, std::string& refusal);

    bool Held() const { return fd_ >= 0; }

  private:
    void Release();

    int parent_ = -1;
    int fd_ = -1;
    std::string name_;
};

// How long a second run waits for the first.
inline constexpr std::chrono::milliseconds kInstallationLockWait{10000};

}  // namespace ostrel
