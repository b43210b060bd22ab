#!/bin/sh
# Makes a throw-away public key infrastructure for the tests of signatures
# that last, in the folder given: a root that issues with `openssl ca` (its
# index.txt is what the OCSP responder answers from), a delegated OCSP
# responder, signers and a time-stamp authority whose authority information
# access names the responder at http://127.0.0.1:PORT/, a signer whose
# responder is at DEADPORT (nobody listens there), a signer known only by
# its CRL distribution point (http://127.0.0.1:PORT/root.crl) and that CRL.
# Signers are PKCS#12 files whose password is in password.txt. Nothing made
# here is ever committed.
# Usage: make-long-term-pki.sh DIR PORT DEADPORT
set -eu
dir=$1
port=$2
deadport=$3
cd "$dir"
printf 'test-%s\n' "$$" > password.txt
pass="file:password.txt"

cat > ca.cnf <<CNF
[ca]
default_ca = test_ca
[test_ca]
database = index.txt
new_certs_dir = .
serial = serial.txt
crlnumber = crlnumber.txt
default_md = sha256
default_days = 30
default_crl_days = 7
policy = any
copy_extensions = none
unique_subject = no
[sub_ca]
database = sub-index.txt
new_certs_dir = .
serial = sub-serial.txt
crlnumber = sub-crlnumber.txt
default_md = sha256
default_days = 30
default_crl_days = 7
policy = any
copy_extensions = none
unique_subject = no
[any]
commonName = supplied
organizationName = optional
[root]
basicConstraints = critical, CA:TRUE
keyUsage = critical, keyCertSign, cRLSign
subjectKeyIdentifier = hash
[sub]
basicConstraints = critical, CA:TRUE, pathlen:0
keyUsage = critical, keyCertSign, cRLSign
subjectKeyIdentifier = hash
authorityKeyIdentifier = keyid
authorityInfoAccess = OCSP;URI:http://127.0.0.1:$port/
[subsigner]
basicConstraints = CA:FALSE
keyUsage = critical, digitalSignature, nonRepudiation
crlDistributionPoints = URI:http://127.0.0.1:$port/sub.crl
[signer]
basicConstraints = CA:FALSE
keyUsage = critical, digitalSignature, nonRepudiation
subjectKeyIdentifier = hash
authorityKeyIdentifier = keyid
authorityInfoAccess = OCSP;URI:http://127.0.0.1:$port/
[deadsigner]
basicConstraints = CA:FALSE
keyUsage = critical, digitalSignature, nonRepudiation
authorityInfoAccess = OCSP;URI:http://127.0.0.1:$deadport/
[crlsigner]
basicConstraints = CA:FALSE
keyUsage = critical, digitalSignature, nonRepudiation
crlDistributionPoints = URI:http://127.0.0.1:$port/root.crl
[tsa]
basicConstraints = CA:FALSE
keyUsage = critical, digitalSignature
extendedKeyUsage = critical, timeStamping
authorityInfoAccess = OCSP;URI:http://127.0.0.1:$port/
[ocsp]
basicConstraints = CA:FALSE
keyUsage = critical, digitalSignature
extendedKeyUsage = critical, OCSPSigning
noCheck = ignored
CNF
: > index.txt
echo 1000 > serial.txt
echo 1000 > crlnumber.txt
: > sub-index.txt
echo 2000 > sub-serial.txt
echo 2000 > sub-crlnumber.txt

openssl req -x509 -newkey rsa:2048 -nodes -keyout root.key -out root.pem -days 30 \
  -subj "/CN=Vermilion Long-Term Root/O=Vermilion Tests" -extensions root -config ca.cnf 2>/dev/null

issue() { # name subject extensions
  openssl req -newkey rsa:2048 -nodes -keyout "$1.key" -out "$1.csr" -subj "$2" 2>/dev/null
  openssl ca -batch -config ca.cnf -cert root.pem -keyfile root.key -in "$1.csr" -out "$1.pem" \
    -extensions "$3" -notext 2>/dev/null
}
issue signer "/CN=Zhang San/O=Vermilion Test Company" signer
issue second "/CN=Li Si/O=Second Party" signer
issue deadsigner "/CN=Wang Wu/O=Vermilion Tests" deadsigner
issue crlsigner "/CN=Zhao Liu/O=Vermilion Tests" crlsigner
issue tsa "/CN=Vermilion Long-Term TSA/O=Vermilion Tests" tsa
issue tsa2 "/CN=Vermilion Second TSA/O=Vermilion Tests" tsa
issue ocsp "/CN=Vermilion OCSP Responder/O=Vermilion Tests" ocsp
issue sub "/CN=Vermilion Long-Term Sub CA/O=Vermilion Tests" sub
openssl req -newkey rsa:2048 -nodes -keyout subsigner.key -out subsigner.csr \
  -subj "/CN=Qian Qi/O=Vermilion Tests" 2>/dev/null
openssl ca -batch -config ca.cnf -name sub_ca -cert sub.pem -keyfile sub.key -in subsigner.csr \
  -out subsigner.pem -extensions subsigner -notext 2>/dev/null
cat sub.pem root.pem > sub-chain.pem
openssl pkcs12 -export -inkey subsigner.key -in subsigner.pem -certfile sub-chain.pem -name subsigner \
  -passout "$pass" -out subsigner.p12

for n in signer second deadsigner crlsigner; do
  openssl pkcs12 -export -inkey "$n.key" -in "$n.pem" -certfile root.pem -name "$n" -passout "$pass" -out "$n.p12"
done

# The root's CRL (nothing revoked yet), as DER.
openssl ca -config ca.cnf -gencrl -cert root.pem -keyfile root.key -out root-crl.pem 2>/dev/null
openssl crl -in root-crl.pem -outform DER -out root.crl
# The intermediate's CRL (nothing revoked yet), as DER.
openssl ca -config ca.cnf -name sub_ca -gencrl -cert sub.pem -keyfile sub.key -out sub-crl.pem 2>/dev/null
openssl crl -in sub-crl.pem -outform DER -out sub.crl

# The time-stamp authority's settings (read by test-tsa-server.py).
cat > tsa.cnf <<CNF
[tsa]
default_tsa = test_tsa
[test_tsa]
dir = .
serial = tsaserial.txt
signer_cert = tsa.pem
certs = root.pem
signer_key = tsa.key
signer_digest = sha256
default_policy = 1.2.3.4.1
digests = sha256
accuracy = secs:1
ordering = yes
tsa_name = no
ess_cert_id_chain = no
ess_cert_id_alg = sha256
CNF
echo 01 > tsaserial.txt
sed -e 's/^signer_cert = tsa.pem/signer_cert = tsa2.pem/' -e 's/^signer_key = tsa.key/signer_key = tsa2.key/' \
  tsa.cnf > secondtsa.cnf

# pdfsig's trust: an NSS database with the root as a trusted issuer.
mkdir -p nss
certutil -N -d sql:nss --empty-password
certutil -A -d sql:nss -n "Vermilion Long-Term Root" -t "CT,C,C" -i root.pem
