-- An empty-bodied counting loop: a local counter, one global written per pass.
x = nil
local i = 0
while i < 1000000 do x = 1; i = i + 1 end
