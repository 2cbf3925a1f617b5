#include "server/http_session.h"

#include <chrono>

#include "core/table_page.h"
#include "server/request_log.h"

namespace vantu_scores {

namespace beast = boost::beast;
namespace http = beast::http;

namespace {

// The game's address is under a hundred characters; a request line or headers far past these
// are not a browser's.
constexpr std::size_t kTargetLimit = 2048;
constexpr std::uint32_t kHeaderLimit = 8192;
// A client has this long to send a whole request, and an idle connection is kept this long.
constexpr auto kRequestTime = std::chrono::seconds(15);

}  // namespace

HttpSession::HttpSession(boost::asio::ip::tcp::socket socket, std::shared_ptr<ScoreServer> server)
    : stream_(std::move(socket)), server_(std::move(server)), buffer_(kHeaderLimit + 1024) {
    boost::system::error_code error;
    const auto endpoint = stream_.socket().remote_endpoint(error);
    if (!error) {
        peer_ = endpoint.address();
    }
}

HttpSession::~HttpSession() {
    if (counted_) {
        server_->CloseConnection();
    }
}

void HttpSession::Start() {
    counted_ = server_->OpenConnection();
    if (!counted_) {
        Response response = MessageResponse(
            503,
            "Le tableau des scores reçoit trop de visites en ce moment : réessaie dans un "
            "moment.");
        response.set(http::field::retry_after, "5");
        Refuse(std::move(response));
        return;
    }
    Read();
}

void HttpSession::Read() {
    parser_.emplace();
    parser_->header_limit(kHeaderLimit);
    stream_.expires_after(kRequestTime);
    http::async_read(
        stream_, buffer_, *parser_,
        [self = shared_from_this()](beast::error_code error, std::size_t) { self->OnRead(error); });
}

void HttpSession::OnRead(beast::error_code error) {
    if (error == http::error::header_limit || error == http::error::buffer_overflow) {
        // The parser takes the request line as soon as it is whole: without one, the line
        // itself was too long; with one, the headers were (unless the line was already).
        const bool longLine =
            parser_->get().target().empty() || parser_->get().target().size() > kTargetLimit;
        Response response =
            longLine ? MessageResponse(414, "Cette adresse est trop longue.")
                     : MessageResponse(431, "Les en-têtes de cette demande sont trop longs.");
        Refuse(std::move(response));
        return;
    }
    if (error) {
        // The client left, was too slow, or sent what is not HTTP: nothing more to say to it.
        if (error != http::error::end_of_stream && error != beast::error::timeout &&
            error != boost::asio::error::operation_aborted && parser_->got_some()) {
            Refuse(MessageResponse(400, "Cette demande n'est pas comprise."));
            return;
        }
        Close();
        return;
    }
    const Request request = parser_->release();
    if (request.target().size() > kTargetLimit) {
        Refuse(MessageResponse(414, "Cette adresse est trop longue."));
        return;
    }
    server_->Handle(request, peer_, [self = shared_from_this()](Response response) {
        self->Write(std::move(response));
    });
}

// Answers the session gives itself (limits, requests not understood) are logged here; the
// server logs the ones it gives.
void HttpSession::Refuse(Response response) {
    const auto& target = parser_ ? parser_->get().target() : boost::beast::string_view();
    LogRequest(peer_.to_string(), response.result_int(),
               std::string_view(target.data(), target.size()));
    response.keep_alive(false);
    Write(std::move(response));
}

void HttpSession::Write(Response response) {
    auto message = std::make_shared<Response>(std::move(response));
    stream_.expires_after(kRequestTime);
    http::async_write(stream_, *message,
                      [self = shared_from_this(), message](beast::error_code error, std::size_t) {
                          if (error || !message->keep_alive()) {
                              self->Close();
                              return;
                          }
                          self->Read();
                      });
}

void HttpSession::Close() {
    beast::error_code ignored;
    stream_.socket().shutdown(boost::asio::ip::tcp::socket::shutdown_send, ignored);
    stream_.socket().close(ignored);
}

}  // namespace vantu_scores
