# A stand-in network scanner server that accepts connections and answers
# nothing for a while: SANE's net back-end waits for it, so the device search
# takes that long. slow-saned.py <port> <seconds>
import socket, sys, time, threading
s = socket.socket(); s.setsockopt(socket.SOL_SOCKET, socket.SO_REUSEADDR, 1)
s.bind(("127.0.0.1", int(sys.argv[1]))); s.listen(8)
def hold(c):
    time.sleep(float(sys.argv[2])); c.close()
while True:
    c, _ = s.accept(); threading.Thread(target=hold, args=(c,), daemon=True).start()
