#pragma once

#include <boost/beast/http.hpp>
#include <string>
#include <string_view>

#include "core/table_page.h"

namespace vantu_scores {

using Response = boost::beast::http::response<boost::beast::http::string_body>;

// A response with the headers every answer carries: the page may load only its own style
// sheet, types are not guessed, addresses are not passed on, and nothing is cached that a
// submission changed.
Response MakeResponse(unsigned status, std::string_view contentType, std::string body);

Response PageResponse(unsigned status, const TablePage& page);

// A page holding only a French line, for answers that have no table (a page not found, a
// server busy or without its store).
Response MessageResponse(unsigned status, std::string message);

}  // namespace vantu_scores
