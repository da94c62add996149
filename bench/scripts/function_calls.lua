-- One million calls of a one-line global script function.
function next(a) return a + 1 end
total = 0
local i = 0
while i < 1000000 do total = next(total); i = i + 1 end
