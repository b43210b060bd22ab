#!/bin/sh
# Makes a throw-away public key infrastructure for the signing tests in the
# folder given: a root, signers as PKCS#12 files (password in password.txt),
# a time-stamp authority, and an NSS database trusting the root (for pdfsig).
# Nothing made here is ever committed.
set -eu
dir=$1
cd "$dir"
printf 'test-%s\n' "$$" > password.txt
pass="file:password.txt"

cat > ext.cnf <<'CNF'
[root]
basicConstraints = critical, CA:TRUE
keyUsage = critical, keyCertSign, cRLSign
subjectKeyIdentifier = hash
[signer]
basicConstraints = CA:FALSE
keyUsage = critical, digitalSignature, nonRepudiation
subjectKeyIdentifier = hash
authorityKeyIdentifier = keyid
[encipher]
basicConstraints = CA:FALSE
keyUsage = critical, keyEncipherment
[tsa]
basicConstraints = CA:FALSE
keyUsage = critical, digitalSignature
extendedKeyUsage = critical, timeStamping
[serverauth]
basicConstraints = CA:FALSE
keyUsage = critical, digitalSignature
extendedKeyUsage = serverAuth
[docsign]
basicConstraints = CA:FALSE
keyUsage = critical, digitalSignature, nonRepudiation
extendedKeyUsage = 1.3.6.1.5.5.7.3.36
[ca]
default_ca = test_ca
[test_ca]
database = index.txt
new_certs_dir = .
serial = serial.txt
default_md = sha256
policy = any
copy_extensions = none
x509_extensions = signer
[any]
commonName = supplied
organizationName = optional
CNF
: > index.txt
echo 1000 > serial.txt

openssl req -x509 -newkey rsa:2048 -nodes -keyout root.key -out root.pem -days 30 -subj "/CN=Vermilion Test Root/O=Vermilion Tests" \
  -extensions root -config ext.cnf 2>/dev/null

signer() { # name subject extensions
  openssl req -newkey rsa:2048 -nodes -keyout "$1.key" -out "$1.csr" -subj "$2" 2>/dev/null
  openssl x509 -req -in "$1.csr" -CA root.pem -CAkey root.key -CAcreateserial -days 30 -out "$1.pem" \
    -extfile ext.cnf -extensions "$3" 2>/dev/null
}
signer signer "/CN=Zhang San/O=Vermilion Test Company" signer
signer second "/CN=Li Si/O=Second Party" signer
signer encipher "/CN=Wang Wu/O=Vermilion Tests" encipher
signer tsa "/CN=Vermilion Test TSA/O=Vermilion Tests" tsa
signer serverauth "/CN=www.example.com/O=Vermilion Tests" serverauth
signer docsign "/CN=Zhao Liu/O=Vermilion Tests" docsign

# An attacker's twin of the signer: the same subject, issuer name and serial
# number, but the attacker's key, issued by a root of their own made with
# the real root's name.
openssl req -x509 -newkey rsa:2048 -nodes -keyout fakeroot.key -out fakeroot.pem -days 30 \
  -subj "/CN=Vermilion Test Root/O=Vermilion Tests" -extensions root -config ext.cnf 2>/dev/null
serial=$(openssl x509 -in signer.pem -noout -serial | cut -d= -f2)
openssl req -newkey rsa:2048 -nodes -keyout twin.key -out twin.csr -subj "/CN=Zhang San/O=Vermilion Test Company" 2>/dev/null
openssl x509 -req -in twin.csr -CA fakeroot.pem -CAkey fakeroot.key -set_serial "0x$serial" -days 30 -out twin.pem \
  -extfile ext.cnf -extensions signer 2>/dev/null

# A time-stamp authority under a root nobody trusts.
openssl req -x509 -newkey rsa:2048 -nodes -keyout otherroot.key -out otherroot.pem -days 30 \
  -subj "/CN=Other Root/O=Nobody" -extensions root -config ext.cnf 2>/dev/null
openssl req -newkey rsa:2048 -nodes -keyout othertsa.key -out othertsa.csr -subj "/CN=Other TSA/O=Nobody" 2>/dev/null
openssl x509 -req -in othertsa.csr -CA otherroot.pem -CAkey otherroot.key -CAcreateserial -days 30 -out othertsa.pem \
  -extfile ext.cnf -extensions tsa 2>/dev/null

# Expired: valid only in 2020.
openssl req -newkey rsa:2048 -nodes -keyout expired.key -out expired.csr -subj "/CN=Old Signer/O=Vermilion Tests" 2>/dev/null
openssl ca -batch -config ext.cnf -cert root.pem -keyfile root.key -in expired.csr -out expired.pem \
  -startdate 20200101000000Z -enddate 20201231000000Z -notext 2>/dev/null

p12() { # name out [extra options]
  n=$1; out=$2; shift 2
  openssl pkcs12 -export -inkey "$n.key" -in "$n.pem" -certfile root.pem -name "$n" -passout "$pass" -out "$out" "$@"
}
p12 signer signer.p12
p12 second second.p12
p12 encipher encipher.p12
p12 expired expired.p12
p12 signer legacy.p12 -legacy
p12 serverauth serverauth.p12
p12 docsign docsign.p12
# The twin, with the signer's real certificate second.
openssl pkcs12 -export -inkey twin.key -in twin.pem -certfile signer.pem -name twin -passout "$pass" -out twin.p12
openssl pkcs12 -export -nokeys -in signer.pem -passout "$pass" -out nokey.p12

# The time-stamp authority's settings.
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
sed -e 's/^signer_cert = tsa.pem/signer_cert = othertsa.pem/' -e 's/^signer_key = tsa.key/signer_key = othertsa.key/' \
  -e 's/^certs = root.pem/certs = otherroot.pem/' tsa.cnf > othertsa.cnf

# pdfsig's trust: an NSS database with the root as a trusted issuer.
mkdir -p nss
certutil -N -d sql:nss --empty-password
certutil -A -d sql:nss -n "Vermilion Test Root" -t "CT,C,C" -i root.pem
