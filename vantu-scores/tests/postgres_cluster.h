#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace vantu_scores_test {

// A PostgreSQL server of the test's own: a cluster made by initdb in a temporary folder, run by
// pg_ctl as an unprivileged user (nobody, when the test runs as root), listening only on a Unix
// socket in that folder, stopped and removed at the end.
class PostgresCluster {
  public:
    PostgresCluster();
    ~PostgresCluster();
    PostgresCluster(const PostgresCluster&) = delete;
    PostgresCluster& operator=(const PostgresCluster&) = delete;

    // A new empty database on the cluster, as a postgresql:// address.
    std::string NewDatabase();

    void Stop();
    void Start();

  private:
    bool RunAsOwner(const std::vector<std::string>& command);

    std::filesystem::path folder_;
    std::filesystem::path bin_;
    int databases_ = 0;
};

}  // namespace vantu_scores_test
