/*
 * Accepts connections, routes their requests and answers them from cached rows or through the
 * store's worker. Store work runs on a worker thread, and its callback posts the outcome back to
 * `io_`, so the cached rows, waiters, limiter and connection count are touched only on the network
 * thread and need no lock. Pending callbacks hold a shared pointer to the server, which must
 * therefore be owned by one before Start() is called. Each request gets a reply function that logs
 * it and adjusts the response before sending.
 */
#include "server/score_server.h"

#include <boost/asio/post.hpp>

#include "core/messages.h"
#include "core/table_json.h"
#include "core/table_page.h"
#include "server/http_session.h"
#include "server/request_log.h"

namespace vantu_scores {

namespace asio = boost::asio;
namespace http = boost::beast::http;
using tcp = asio::ip::tcp;

namespace {

constexpr auto kTopLifetime = std::chrono::seconds(1);

// The steady clock keeps the limiter's intervals right when the system's time is changed.
std::int64_t SteadyMs() {
    return std::chrono::duration_cast<std::chrono::milliseconds>(
               std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

}  // namespace

ScoreServer::ScoreServer(asio::io_context& io, const ServerConfig& config, StoreWorker& worker)
    : io_(io),
      config_(config),
      worker_(worker),
      acceptor_(io),
      limiter_(config.submissionsPerMinute) {
    if (!config.trustedProxy.empty()) {
        // Throws on text that is not an IP address, so a mistyped proxy stops the program at
        // startup.
        trustedProxy_ = asio::ip::make_address(config.trustedProxy);
    }
}

void ScoreServer::Start() {
    const tcp::endpoint endpoint(asio::ip::make_address(config_.listenHost), config_.listenPort);
    acceptor_.open(endpoint.protocol());
    // Lets a restarted server bind again while connections of the previous run linger in
    // TIME_WAIT.
    acceptor_.set_option(asio::socket_base::reuse_address(true));
    acceptor_.bind(endpoint);
    acceptor_.listen(asio::socket_base::max_listen_connections);
    Accept();
}

// Closing also cancels the pending accept, whose handler then ends the accept loop. The error goes
// to a variable so that this cannot throw.
void ScoreServer::Stop() {
    boost::system::error_code ignored;
    acceptor_.close(ignored);
}

std::uint16_t ScoreServer::Port() const {
    return acceptor_.local_endpoint().port();
}

// Takes a place for a session if one is left. Each true must be matched by one CloseConnection()
// and a false by none, or the count drifts from the real number.
bool ScoreServer::OpenConnection() {
    if (openConnections_ >= config_.maxConnections) {
        return false;
    }
    ++openConnections_;
    return true;
}

void ScoreServer::Accept() {
    acceptor_.async_accept(
        [self = shared_from_this()](boost::system::error_code error, tcp::socket socket) {
            // An accept that had already completed when Stop() ran can arrive without an error,
            // hence the is_open() test. Other errors lose only that connection, and accepting goes
            // on.
            if (error == asio::error::operation_aborted || !self->acceptor_.is_open()) {
                return;
            }
            if (!error) {
                std::make_shared<HttpSession>(std::move(socket), self)->Start();
            }
            self->Accept();
        });
}

std::string ScoreServer::ClientAddress(const Request& request,
                                       const asio::ip::address& peer) const {
    // Only the proxy named by the operator may say whom it speaks for: the last address it
    // added to X-Forwarded-For.
    if (trustedProxy_ && peer == *trustedProxy_) {
        const auto field = request.find("X-Forwarded-For");
        if (field != request.end()) {
            std::string_view value(field->value().data(), field->value().size());
            // Keeps what follows the last comma: for "a, b" rfind gives 1 and the rest is " b",
            // trimmed below to "b". Without a comma the whole value is used.
            value =
                value.substr(value.rfind(',') == std::string_view::npos ? 0 : value.rfind(',') + 1);
            while (!value.empty() && value.front() == ' ') {
                value.remove_prefix(1);
            }
            while (!value.empty() && value.back() == ' ') {
                value.remove_suffix(1);
            }
            boost::system::error_code error;
            // Text that does not parse falls through to the peer's own address. Printing the
            // parsed form gives one spelling per address, which the limiter and log then use.
            const asio::ip::address forwarded = asio::ip::make_address(std::string(value), error);
            if (!error) {
                return forwarded.to_string();
            }
        }
    }
    return peer.to_string();
}

// Routes on the path alone, without the query. The answer may come after this call has returned,
// so what the reply needs is copied out of the request here.
void ScoreServer::Handle(const Request& request, const asio::ip::address& peer,
                         std::function<void(Response)> send) {
    const std::string client = ClientAddress(request, peer);
    const std::string_view target(request.target().data(), request.target().size());
    const std::size_t mark = target.find('?');
    const std::string path(target.substr(0, mark));
    const bool head = request.method() == http::verb::head;
    const bool keepAlive = request.keep_alive();
    // Every route answers through this wrapper, which must be called once: it logs the request,
    // carries over the client's keep-alive wish and fits the response to HEAD before moving it to
    // `send`.
    auto reply = [send = std::move(send), client, path, head, keepAlive](Response response) {
        LogRequest(client, response.result_int(), path);
        response.keep_alive(keepAlive);
        if (head) {
            // A HEAD answer announces the length a GET would have had but sends no body, so the
            // size is read before the body is cleared.
            const auto length = response.body().size();
            response.body().clear();
            response.content_length(length);
        }
        send(std::move(response));
    };

    if (request.method() != http::verb::get && !head) {
        Response response = MessageResponse(405, "Seules les lectures (GET) sont servies ici.");
        // HTTP requires a 405 to list the methods that are allowed.
        response.set(http::field::allow, "GET, HEAD");
        reply(std::move(response));
        return;
    }
    if (path == "/vantu1_top20.php") {
        // The query is a view into the request; ServeSubmission reads it before returning and does
        // not keep the view in a callback.
        ServeSubmission(
            mark == std::string_view::npos ? std::string_view{} : target.substr(mark + 1), client,
            std::move(reply));
        return;
    }
    if (path == "/health") {
        ServeHealth(std::move(reply));
        return;
    }
    if (path == "/style.css") {
        Response response =
            MakeResponse(200, "text/css; charset=utf-8", std::string(TableStyleSheet()));
        // Replaces the no-store set by MakeResponse, letting browsers keep the sheet for a day.
        response.set(http::field::cache_control, "public, max-age=86400");
        reply(std::move(response));
        return;
    }
    if (path == "/" || path == "/top20" || path == "/top20.json") {
        const bool json = path == "/top20.json";
        WithTop([reply = std::move(reply), json](const std::vector<ScoreEntry>* top) {
            // Null means the store could not be read; an empty table is a valid pointer to no
            // rows.
            if (top == nullptr) {
                reply(MessageResponse(503, StoreUnavailableLine()));
            } else if (json) {
                Response response =
                    MakeResponse(200, "application/json; charset=utf-8", RenderTableJson(*top));
                // Lets scripts on pages of any other site read the JSON.
                response.set(http::field::access_control_allow_origin, "*");
                response.set(http::field::cache_control, "no-cache");
                reply(std::move(response));
            } else {
                TablePage page;
                page.top = *top;
                Response response = PageResponse(200, page);
                response.set(http::field::cache_control, "no-cache");
                reply(std::move(response));
            }
        });
        return;
    }
    reply(
        MessageResponse(404, "Cette page n'existe pas. Le tableau des scores est à l'adresse /."));
}

void ScoreServer::ServeSubmission(std::string_view query, const std::string& client,
                                  std::function<void(Response)> reply) {
    // Asked before the query is examined, so malformed submissions go through the limiter too. A
    // positive result is the wait sent as Retry-After, which counts in seconds.
    const std::int64_t wait = limiter_.Admit(client, SteadyMs());
    if (wait > 0) {
        Response response = MessageResponse(429, TooManySubmissionsLine(wait));
        response.set(http::field::retry_after, std::to_string(wait));
        reply(std::move(response));
        return;
    }
    const SubmissionDecision decision = DecideSubmission(query, config_.rules);
    if (!decision.submission) {
        const unsigned status = RefusalStatus(decision.refusal);
        const std::string line = RefusalLine(decision.refusal, config_.rules);
        // A refused submission still shows the current table. If that cannot be read, the page
        // keeps the refusal's line and status and leaves the table out.
        WithTop([reply = std::move(reply), status, line](const std::vector<ScoreEntry>* top) {
            TablePage page;
            page.message = line;
            page.messageIsRefusal = true;
            page.showTable = top != nullptr;
            if (top != nullptr) {
                page.top = *top;
            }
            reply(PageResponse(status, page));
        });
        return;
    }
    const std::int32_t score = decision.submission->score;
    worker_.Submit(*decision.submission, [this, self = shared_from_this(), score,
                                          reply = std::move(reply)](SubmissionAnswer answer) {
        // This callback runs on a worker thread, so it does nothing but post; the page and the
        // cached rows are handled on the network thread.
        asio::post(io_, [this, self, score, reply, answer = std::move(answer)]() mutable {
            if (!answer.result) {
                reply(MessageResponse(503, StoreUnavailableLine()));
                return;
            }
            TablePage page;
            if (answer.result->outcome == SubmitOutcome::kBanned) {
                page.message = RefusalLine(Refusal::kBanned, config_.rules);
                page.messageIsRefusal = true;
            } else {
                page.message = OutcomeLine(*answer.result, score);
                page.player = answer.result->row;
            }
            // The page copies the rows before the next line moves them into the cache; the other
            // way round it would get an emptied vector.
            page.top = answer.top;
            KeepTop(std::move(answer.top));
            reply(PageResponse(answer.result->outcome == SubmitOutcome::kBanned
                                   ? RefusalStatus(Refusal::kBanned)
                                   : 200,
                               page));
        });
    });
}

// The ping waits in the same queue as other store work, so the check covers the worker threads as
// well as the store.
void ScoreServer::ServeHealth(std::function<void(Response)> reply) {
    worker_.Run([this, self = shared_from_this(), reply = std::move(reply)](ScoreStore& store) {
        bool answers = true;
        try {
            store.Ping();
        } catch (const StoreUnavailable&) {
            answers = false;
        }
        asio::post(io_, [reply, answers] {
            reply(answers ? MakeResponse(200, "text/plain; charset=utf-8", "ok\n")
                          : MakeResponse(503, "text/plain; charset=utf-8",
                                         "the store does not answer\n"));
        });
    });
}

void ScoreServer::KeepTop(std::vector<ScoreEntry> top) {
    top_ = std::move(top);
    topRead_ = std::chrono::steady_clock::now();
}

// Calls `use` at once when the rows are fresh, otherwise later from the network thread, so callers
// must not count on either. The pointer is good only during the call: copy rows that are needed
// longer.
void ScoreServer::WithTop(std::function<void(const std::vector<ScoreEntry>*)> use) {
    const bool fresh = top_ && std::chrono::steady_clock::now() - topRead_ < kTopLifetime;
    if (fresh) {
        use(&*top_);
        return;
    }
    topWaiters_.push_back(std::move(use));
    // A read is already under way and will answer this waiter too, so ten requests arriving
    // together cost one query.
    if (topReading_) {
        return;
    }
    topReading_ = true;
    worker_.Run([this, self = shared_from_this()](ScoreStore& store) {
        std::optional<std::vector<ScoreEntry>> top;
        try {
            top = store.Top(kTableRows);
        } catch (const StoreUnavailable&) {
        }
        asio::post(io_, [this, self, top = std::move(top)]() mutable {
            topReading_ = false;
            if (top) {
                KeepTop(std::move(*top));
            } else {
                // Rows from before the failure are dropped, so the waiters get null rather than an
                // old table.
                top_.reset();
            }
            std::vector<std::function<void(const std::vector<ScoreEntry>*)>> waiters;
            // The list is emptied before the calls: a waiter that led to another WithTop() would
            // otherwise grow the vector being walked.
            waiters.swap(topWaiters_);
            for (auto& waiter : waiters) {
                waiter(top_ ? &*top_ : nullptr);
            }
        });
    });
}

}  // namespace vantu_scores
