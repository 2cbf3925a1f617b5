/*
 * Builds the server's answers in layers: a message becomes a page without a table, a page is
 * rendered to HTML, and MakeResponse adds the status, common headers and length. Callers may
 * replace a header afterwards, as the style sheet does with its caching.
 */
#include "server/responses.h"

namespace vantu_scores {

namespace http = boost::beast::http;

Response MakeResponse(unsigned status, std::string_view contentType, std::string body) {
    // 11 is how Beast writes HTTP/1.1.
    Response response{static_cast<http::status>(status), 11};
    response.set(http::field::content_type,
                 boost::beast::string_view(contentType.data(), contentType.size()));
    response.set("Content-Security-Policy",
                 "default-src 'none'; style-src 'self'; base-uri 'none'; form-action 'none'; "
                 "frame-ancestors 'none'");
    response.set("X-Content-Type-Options", "nosniff");
    response.set("Referrer-Policy", "no-referrer");
    response.set(http::field::cache_control, "no-store");
    response.body() = std::move(body);
    // Sets Content-Length from the body, so it must come after the body is assigned.
    response.prepare_payload();
    return response;
}

Response PageResponse(unsigned status, const TablePage& page) {
    return MakeResponse(status, "text/html; charset=utf-8", RenderTablePage(page));
}

Response MessageResponse(unsigned status, std::string message) {
    TablePage page;
    page.message = std::move(message);
    page.messageIsRefusal = true;
    page.showTable = false;
    return PageResponse(status, page);
}

}  // namespace vantu_scores
