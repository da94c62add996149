-- One million method calls on an instance of a script class; the method updates a member.
Counter = {}
Counter.__index = Counter
function Counter.new() return setmetatable({count = 0}, Counter) end
function Counter:bump(step) self.count = self.count + step end
counter = Counter.new()
local i = 0
while i < 1000000 do counter:bump(1); i = i + 1 end
