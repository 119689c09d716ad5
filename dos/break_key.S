// BRKKEY.COM: a resident helper for DOSBox, whose own keyboard code
// never raises INT 1Bh. It hooks INT 09h; when F12 is pressed it does what a
// PC BIOS does for Ctrl-Break: drops the queued key codes, sets the break
// bit at 0040:0071, raises INT 1Bh with DS = 0040h, and queues key code
// 0000h. Every other key goes on to the INT 09h handler it found.

        .code16
        .text
        .globl _start
_start:
        jmp Install

OldKeyboardInterrupt:
        .word 0, 0

KeyboardInterrupt:
        pushw %ax
        inb $0x60, %al
        cmpb $0x58, %al                 // F12 pressed
        je CtrlBreak
        popw %ax
        ljmp *%cs:OldKeyboardInterrupt

CtrlBreak:
        pushw %ds
        pushw %bx
        movw $0x40, %ax
        movw %ax, %ds
        movb $0x20, %al                 // end of interrupt: the key is ours
        outb %al, $0x20
        movw 0x1C, %ax                  // head = tail: the queue is empty
        movw %ax, 0x1A
        orb $0x80, 0x71
        int $0x1B
        movw 0x1C, %bx                  // queue key code 0000h unless full
        movw $0, (%bx)
        addw $2, %bx
        cmpw 0x82, %bx
        jb 1f
        movw 0x80, %bx
1:      cmpw 0x1A, %bx
        je 2f
        movw %bx, 0x1C
2:      popw %bx
        popw %ds
        popw %ax
        iret

Install:
        movw $0x3509, %ax
        int $0x21
        movw %bx, OldKeyboardInterrupt
        movw %es, OldKeyboardInterrupt + 2
        movw $0x2509, %ax
        movw $KeyboardInterrupt, %dx
        int $0x21
        movw $(Install + 15), %dx       // stay resident up to here
        shrw $4, %dx
        movw $0x3100, %ax
        int $0x21
