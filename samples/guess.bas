' guess.bas - the computer picks a number, you guess it.
'** Setup */
RANDOMIZE TIMER
secret = INT(RND * 100) + 1
tries = 0
'** Game loop */
DO
	INPUT "Your guess (1 to 100)"; guess
	tries = tries + 1
	IF guess < secret THEN PRINT "Higher."
	IF guess > secret THEN PRINT "Lower."
LOOP UNTIL guess = secret
'**/
PRINT "Right! You needed"; tries; "tries."
END
