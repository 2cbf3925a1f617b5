#pragma once

#include <boost/asio/io_context.hpp>
#include <boost/asio/ip/tcp.hpp>
#include <boost/beast/http.hpp>
#include <chrono>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/rate_limiter.h"
#include "core/server_config.h"
#include "server/responses.h"
#include "server/store_worker.h"

namespace vantu_scores {

using Request = boost::beast::http::request<boost::beast::http::empty_body>;

// The score table over HTTP: accepts connections, routes each request and keeps the table's
// rows for a moment so that reading the page does not go to the store every time. Runs on one
// network thread; the store is reached through its worker.
class ScoreServer : public std::enable_shared_from_this<ScoreServer> {
  public:
    ScoreServer(boost::asio::io_context& io, const ServerConfig& config, StoreWorker& worker);

    // Binds the listening address and starts accepting; throws when the address cannot be had.
    void Start();
    // Stops accepting; open connections end with their current request.
    void Stop();
    std::uint16_t Port() const;

    // Answers one request; `send` runs on the network thread.
    void Handle(const Request& request, const boost::asio::ip::address& peer,
                std::function<void(Response)> send);

    // Connections served at once, counted by the sessions.
    bool OpenConnection();
    void CloseConnection() { --openConnections_; }

  private:
    void Accept();
    std::string ClientAddress(const Request& request, const boost::asio::ip::address& peer) const;
    void ServeSubmission(std::string_view query, const std::string& client,
                         std::function<void(Response)> send);
    void ServeHealth(std::function<void(Response)> send);
    // Calls `use` with the table's rows, read again when older than a second.
    void WithTop(std::function<void(const std::vector<ScoreEntry>*)> use);
    void KeepTop(std::vector<ScoreEntry> top);

    boost::asio::io_context& io_;
    ServerConfig config_;
    StoreWorker& worker_;
    boost::asio::ip::tcp::acceptor acceptor_;
    std::optional<boost::asio::ip::address> trustedProxy_;
    SubmissionRateLimiter limiter_;
    int openConnections_ = 0;

    std::optional<std::vector<ScoreEntry>> top_;
    std::chrono::steady_clock::time_point topRead_;
    bool topReading_ = false;
    std::vector<std::function<void(const std::vector<ScoreEntry>*)>> topWaiters_;
};

}  // namespace vantu_scores
