; hello.asm - writes a greeting with two Linux system calls (x86-64, NASM syntax).
;** Data */
	section .data
message:	db "Hello from Marlinde's samples", 10
length:	equ $ - message

;** Code */
	section .text
	global _start
_start:
	mov rax, 1		; write
	mov rdi, 1		; to standard output
	mov rsi, message
	mov rdx, length
	syscall
;**/
	mov rax, 60		; exit
	xor rdi, rdi		; with status 0
	syscall
