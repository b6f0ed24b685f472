(ver) (mem) (gc) release PI
(boundp 'x) (numberp 1) (type 'car)
(showmessage "hello") (messagebox "text" "title" 0) (inputbox "t" "p" 1 "x")
(DebugStart) (DebugStop)
