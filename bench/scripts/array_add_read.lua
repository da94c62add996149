-- Builds an array of half a million elements with add, then sums them by index.
items = {}
local i = 0
while i < 500000 do table.insert(items, i); i = i + 1 end
sum = 0
i = 1
while i <= 500000 do sum = sum + items[i]; i = i + 1 end
