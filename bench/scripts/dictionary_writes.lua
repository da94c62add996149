-- One million writes to a dictionary under a hundred string keys.
keys = {}
local i = 0
while i < 100 do table.insert(keys, "key" .. i); i = i + 1 end
entries = {}
i = 0
while i < 1000000 do entries[keys[i % 100 + 1]] = i; i = i + 1 end
