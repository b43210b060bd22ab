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

# pdfsig's trust: an NSS database with the root as a trusted issuer.
mkdir -p nss
certutil -N -d sql:nss --empty-password
certutil -A -d sql:nss -n "Vermilion Test Root" -t "CT,C,C" -i root.pem
