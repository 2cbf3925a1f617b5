#pragma once

#include <boost/beast/core.hpp>
#include <boost/beast/http.hpp>
#include <memory>
#include <optional>

#include "server/score_server.h"

namespace vantu_scores {

// One client connection: reads requests one after the other (keep-alive) within the size and
// time limits, hands each to the server and writes its answer.
class HttpSession : public std::enable_shared_from_this<HttpSession> {
  public:
    HttpSession(boost::asio::ip::tcp::socket socket, std::shared_ptr<ScoreServer> server);
    ~HttpSession();
    HttpSession(const HttpSession&) = delete;
    HttpSession& operator=(const HttpSession&) = delete;

    void Start();

  private:
    void Read();
    void OnRead(boost::beast::error_code error);
    void Refuse(Response response);
    void Write(Response response);
    void Close();

    boost::beast::tcp_stream stream_;
    std::shared_ptr<ScoreServer> server_;
    boost::asio::ip::address peer_;
    boost::beast::flat_buffer buffer_;
    std::optional<boost::beast::http::request_parser<boost::beast::http::empty_body>> parser_;
    bool counted_ = false;
};

}  // namespace vantu_scores
