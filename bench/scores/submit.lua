-- wrk: every request a new nickname's submission with the game's check number, so that each is a
-- row written and committed.
local counter = 0
local prefix = ""

function setup(thread)
    thread:set("prefix", "t" .. tostring(math.random(1000000)) .. "x")
end

function request()
    counter = counter + 1
    local nickname = prefix .. counter
    local score = counter % 100000
    local length = #nickname
    local check = (length * ((length + score) % 65521)) % 32749 + 1000
    return wrk.format("GET", "/vantu1_top20.php?" .. nickname .. "&" .. score .. "&" .. check)
end
